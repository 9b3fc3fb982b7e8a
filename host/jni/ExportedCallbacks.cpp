// The native methods of the host class: the JVM finds them by these names. Each
// converts its Java arguments and hands over to the C++ callback of the same event.
#include <jni.h>

#include "host/HostCallbacks.h"
#include "host/jni/JavaStrings.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiLaunchMenuScreen(JNIEnv* env, jclass, jstring text) {
    host::onLaunchMenuScreen(host::fromJavaString(env, text));
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiInAppAdResponse(JNIEnv* env, jclass, jstring reward) {
    host::onInAppAdResponse(host::fromJavaString(env, reward));
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiNetworkConnect(JNIEnv*, jclass, jboolean connected) {
    host::onNetworkConnect(connected != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiRankUpdate(JNIEnv* env, jclass, jstring rank) {
    host::onRankUpdate(host::fromJavaString(env, rank));
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiStartChallenge(JNIEnv* env, jclass, jstring unused) {
    host::onStartChallenge(host::fromJavaString(env, unused));
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiLoginResult(JNIEnv* env, jclass, jstring userId, jstring password,
                                                              jstring playerId, jboolean success) {
    host::onLoginResult(host::fromJavaString(env, userId), host::fromJavaString(env, password),
                        host::fromJavaString(env, playerId), success != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiHTTPResponse(JNIEnv* env, jclass, jstring command, jstring body) {
    host::onHTTPResponse(host::fromJavaString(env, command), host::fromJavaString(env, body));
}

JNIEXPORT jstring JNICALL Java_com_zentu_nw_FSAds_ApiOnBackup(JNIEnv* env, jclass) {
    return host::newJavaString(env, host::onBackup());
}

// Declared by the host app; the game has nothing to do for them.
JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiScoreRestore(JNIEnv*, jclass, jstring) {}
JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiScoreUpdate(JNIEnv*, jclass, jint) {}
JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiCoinUpdate(JNIEnv*, jclass, jint) {}
JNIEXPORT void JNICALL Java_com_zentu_nw_FSAds_ApiMiniGameDisabled(JNIEnv*, jclass, jboolean) {}

}  // extern "C"
