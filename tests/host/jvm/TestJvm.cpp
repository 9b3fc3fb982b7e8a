/*
 * Starts one JVM for the whole test process and gives the tests short helpers around it. The JVM
 * starts on the first use of vm(), and the other JNI helpers reach it through env(), which also
 * attaches the calling thread if needed. The Java host class is looked up once and kept; the
 * helpers that set answers and take recorded calls work through its static methods. Tests have to
 * check hostClass() for null before they use those.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

namespace testjvm {
namespace {

JavaVM* startJvm() {
    const char* classPath = std::getenv("SOLITAIRE_TEST_CLASS_PATH");
    std::string classPathOption = std::string("-Djava.class.path=") + (classPath ? classPath : "");
    std::string libraryOption = std::string("-Dsolitaire.library=") + SOLITAIRE_JNI_LIBRARY;
    std::vector<JavaVMOption> options(3);
    // The options only point into the strings above, so these have to stay alive and unchanged
    // until the JVM has been created.
    options[0].optionString = classPathOption.data();
    options[1].optionString = libraryOption.data();
    options[2].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    // An option the JVM does not know makes the start fail instead of being skipped.
    arguments.ignoreUnrecognized = JNI_FALSE;
    JavaVM* javaVm = nullptr;
    JNIEnv* mainEnv = nullptr;
    if (JNI_CreateJavaVM(&javaVm, reinterpret_cast<void**>(&mainEnv), &arguments) != JNI_OK) {
        std::fprintf(stderr, "could not start the JVM\n");
        std::abort();
    }
    // The environment of the starting thread is not kept, because a JNIEnv is valid only on its
    // own thread; env() asks for it each time.
    return javaVm;
}

jmethodID hostMethod(const char* name, const char* signature) {
    jmethodID method = env()->GetStaticMethodID(hostClass(), name, signature);
    EXPECT_NE(method, nullptr) << name;
    return method;
}

// NewStringUTF expects modified UTF-8, which agrees with ordinary text for ASCII without zero
// bytes.
jstring javaText(const std::string& ascii) { return env()->NewStringUTF(ascii.c_str()); }

}  // namespace

JavaVM* vm() {
    static JavaVM* javaVm = startJvm();
    return javaVm;
}

JNIEnv* env() {
    JNIEnv* threadEnv = nullptr;
    if (vm()->GetEnv(reinterpret_cast<void**>(&threadEnv), JNI_VERSION_1_8) == JNI_EDETACHED)
        vm()->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr);
    return threadEnv;
}

jclass hostClass() {
    static jclass loaded = [] {
        jclass local = env()->FindClass("com/zentu/nw/FSAds");
        if (!local) {
            // A failed FindClass leaves an exception pending, which would disturb the next JNI
            // call. The null result is cached too, so the lookup is not repeated.
            env()->ExceptionClear();
            return jclass{};
        }
        // A local reference ends with its native frame and is bound to its thread; the global one
        // can be kept in the static and also keeps the cached method ids valid.
        auto global = static_cast<jclass>(env()->NewGlobalRef(local));
        env()->DeleteLocalRef(local);
        return global;
    }();
    return loaded;
}

void setAnswer(const std::string& method, const std::string& answer) {
    static jmethodID setter = hostMethod("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = javaText(method);
    jstring value = javaText(answer);
    env()->CallStaticVoidMethod(hostClass(), setter, name, value);
    expectNoException("setAnswer");
    env()->DeleteLocalRef(name);
    env()->DeleteLocalRef(value);
}

void expectNoException(const char* what) {
    if (env()->ExceptionCheck()) {
        // The description has to be printed before clearing, which discards the exception.
        env()->ExceptionDescribe();
        env()->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }
}

void clearHost() {
    static jmethodID clear = hostMethod("clear", "()V");
    env()->CallStaticVoidMethod(hostClass(), clear);
    expectNoException("clear");
}

std::string takeCalls() {
    static jmethodID take = hostMethod("takeCalls", "()Ljava/lang/String;");
    auto calls = static_cast<jstring>(env()->CallStaticObjectMethod(hostClass(), take));
    expectNoException("takeCalls");
    const char* chars = env()->GetStringUTFChars(calls, nullptr);
    // Copied before the release below, after which chars may no longer be read.
    std::string result = chars;  // the records are ASCII
    env()->ReleaseStringUTFChars(calls, chars);
    env()->DeleteLocalRef(calls);
    return result;
}

std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 0x7F as well: 0xE9
    // becomes "e9".
    for (const unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

std::string useFreshDataDirectory() {
    char pattern[] = "/tmp/solitaire-jvm-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return "";
    // Both get the same new directory, so neither files nor stored keys of an earlier test are
    // seen.
    eng::FileUtils::setUserDataDirectory(pattern);
    eng::KeyValueStore::setDirectory(pattern);
    return pattern;
}

std::vector<std::string> bridgeLines(const std::string& captured) {
    std::vector<std::string> lines;
    const std::string prefix = "[JavaInvoke] ";
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string::npos) end = captured.size();
        const std::string line = captured.substr(start, end - start);
        // Only lines that begin with the prefix count, and they are returned without it:
        // "[JavaInvoke] x" gives "x", while JVM output in between is dropped.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

}  // namespace testjvm
