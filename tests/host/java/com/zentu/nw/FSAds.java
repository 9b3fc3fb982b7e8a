package com.zentu.nw;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A test stand-in for the host app's bridge class. Every static method records
 * its call and returns the answer the test set for it; the native methods are
 * the game core's callbacks, resolved from the library named by the system
 * property "solitaire.library".
 *
 * Calls are recorded one per line as the method name followed by its
 * arguments: strings as "s:" and the hex of their UTF-8 bytes (or "s:null"),
 * ints as "i:", booleans as "z:". Text answers are given the same way, as the
 * hex of their UTF-8 bytes, so that the test checks the core's conversions
 * against Java's own. The answer "!throw" makes the method throw.
 */
public final class FSAds {
    static {
        String library = System.getProperty("solitaire.library");
        if (library != null) System.load(library);
    }

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();

    private FSAds() {}

    // Test controls.
    public static synchronized void setAnswer(String method, String answer) { answers.put(method, answer); }
    public static synchronized void clear() { calls.clear(); answers.clear(); }
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private static String hex(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder();
        for (byte b : text.getBytes(StandardCharsets.UTF_8)) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    private static String unhex(String hex) {
        byte[] bytes = new byte[hex.length() / 2];
        for (int i = 0; i < bytes.length; ++i) bytes[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
        return new String(bytes, StandardCharsets.UTF_8);
    }

    private static synchronized String answer(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(method);
        for (Object argument : arguments) {
            line.append(' ');
            if (argument == null || argument instanceof String) line.append("s:").append(hex((String) argument));
            else if (argument instanceof Integer) line.append("i:").append(argument);
            else line.append("z:").append(argument);
        }
        calls.add(line.toString());
        String answer = answers.get(method);
        if ("!throw".equals(answer)) throw new IllegalStateException("the test asked " + method + " to throw");
        return answer;
    }

    private static int intAnswer(String method, Object... arguments) {
        String answer = answer(method, arguments);
        return answer == null ? 0 : Integer.parseInt(answer);
    }

    private static boolean booleanAnswer(String method, Object... arguments) {
        return Boolean.parseBoolean(answer(method, arguments));
    }

    private static String textAnswer(String method, Object... arguments) {
        String answer = answer(method, arguments);
        return answer == null || answer.equals("null") ? null : unhex(answer);
    }

    // Host methods the game calls.
    public static int isAppOpenAdEnabled() { return intAnswer("isAppOpenAdEnabled"); }
    public static String QueryConsent() { return textAnswer("QueryConsent"); }
    public static String getFileDir() { return textAnswer("getFileDir"); }
    public static int isAppOpenAd() { return intAnswer("isAppOpenAd"); }
    public static void showFSAds(int kind) { answer("showFSAds", kind); }
    public static void showAds(int value) { answer("showAds", value); }
    public static void showPauseAds() { answer("showPauseAds"); }
    public static boolean isVideoAd() { return booleanAnswer("isVideoAd"); }
    public static void showVideoAd(int value) { answer("showVideoAd", value); }
    public static void logFirebaseEvent(String name, String value) { answer("logFirebaseEvent", name, value); }
    public static void showAppDownload(String packageId, int market) { answer("showAppDownload", packageId, market); }
    public static void showAppSharing(String title, String packageId, int market) {
        answer("showAppSharing", title, packageId, market);
    }
    public static void showPrivacy() { answer("showPrivacy"); }
    public static void ShowConsent() { answer("ShowConsent"); }
    public static String Encrypt(String text, String modulus, String exponent) {
        return textAnswer("Encrypt", text, modulus, exponent);
    }
    public static String Decrypt(String text, String modulus, String exponent) {
        return textAnswer("Decrypt", text, modulus, exponent);
    }
    public static void ExecuteRequest(String path, String body, String command) {
        answer("ExecuteRequest", path, body, command);
    }
    public static void showCrossAd(int index, int market) { answer("showCrossAd", index, market); }
    public static void showFB() { answer("showFB"); }
    public static void showLearboard(String score, int kind) { answer("showLearboard", score, kind); }
    public static void showLogin() { answer("showLogin"); }
    public static void bingoCommand(int command, String text) { answer("bingoCommand", command, text); }
    public static void startStopBannerAds(boolean start) { answer("startStopBannerAds", start); }
    public static void scheduledNotification(int value) { answer("scheduledNotification", value); }
    public static void scheduledNotification1(int first, int second) { answer("scheduledNotification1", first, second); }
    public static void setBonusNotification(int value) { answer("setBonusNotification", value); }
    public static void updateDownloadCount(String first, String second, int value) {
        answer("updateDownloadCount", first, second, value);
    }
    public static void showBonusGames(String text, boolean flag) { answer("showBonusGames", text, flag); }
    public static void addChallengeScore(int first, int second) { answer("addChallengeScore", first, second); }
    public static void showGames(int value) { answer("showGames", value); }
    public static String getDBData() { return textAnswer("getDBData"); }
    public static void setScreenOrientation(int orientation) { answer("setScreenOrientation", orientation); }
    public static void showRatingPage(String first, String second, int value) {
        answer("showRatingPage", first, second, value);
    }
    public static void showAppRating(String first, String second, int value) {
        answer("showAppRating", first, second, value);
    }
    public static void updateTopScore(String game, String deviceKey, String score, int value) {
        answer("updateTopScore", game, deviceKey, score, value);
    }
    public static void getNetworkStatus() { answer("getNetworkStatus"); }

    // The core's callbacks.
    public static native void ApiLaunchMenuScreen(String text);
    public static native void ApiInAppAdResponse(String reward);
    public static native void ApiNetworkConnect(boolean connected);
    public static native void ApiRankUpdate(String rank);
    public static native void ApiStartChallenge(String unused);
    public static native void ApiLoginResult(String userId, String password, String playerId, boolean success);
    public static native void ApiHTTPResponse(String command, String body);
    public static native String ApiOnBackup();
    public static native void ApiScoreRestore(String data);
    public static native void ApiScoreUpdate(int score);
    public static native void ApiCoinUpdate(int coins);
    public static native void ApiMiniGameDisabled(boolean disabled);
}
