// A host app without the host class: run with a class path that lacks it.
#include <gtest/gtest.h>
#include <jvmti.h>

#include <cstdarg>

#include "TestJvm.h"
#include "WrapperCases.h"
#include "record/gameData.h"
#include "host/javaInvoke.h"

// The test calls this entry point itself, because without the host class no Java code loads the
// library and has the JVM call it.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// Counts the JNI calls a wrapper makes, through the JVM's own function table hook.
struct JniCallCounter {
    // The state is static because entries of a JNI function table are plain function pointers with
    // no room for an object pointer. Two counters alive at once would therefore share it.
    static inline const jniNativeInterface* real = nullptr;
    static inline int findClass = 0;
    static inline int afterFindClass = 0;  // method lookups, strings made, calls made

    // Each hook forwards through `real`, not through `env`: while the counter lives, `env` leads
    // to the replaced table, and a call through it would land in the hook again and recurse
    // without end.
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass c, const char* name, const char* signature) {
        ++afterFindClass;
        return real->GetStaticMethodID(env, c, name, signature);
    }
    static jstring JNICALL newString(JNIEnv* env, const jchar* chars, jsize length) {
        ++afterFindClass;
        return real->NewString(env, chars, length);
    }
    static jstring JNICALL newStringUTF(JNIEnv* env, const char* chars) {
        ++afterFindClass;
        return real->NewStringUTF(env, chars);
    }
    static void JNICALL callVoidA(JNIEnv* env, jclass c, jmethodID m, const jvalue* args) {
        ++afterFindClass;
        real->CallStaticVoidMethodA(env, c, m, args);
    }
    static jint JNICALL callIntA(JNIEnv* env, jclass c, jmethodID m, const jvalue* args) {
        ++afterFindClass;
        return real->CallStaticIntMethodA(env, c, m, args);
    }
    static jboolean JNICALL callBooleanA(JNIEnv* env, jclass c, jmethodID m, const jvalue* args) {
        ++afterFindClass;
        return real->CallStaticBooleanMethodA(env, c, m, args);
    }
    static jobject JNICALL callObjectA(JNIEnv* env, jclass c, jmethodID m, const jvalue* args) {
        ++afterFindClass;
        return real->CallStaticObjectMethodA(env, c, m, args);
    }
    static jclass JNICALL countFindClass(JNIEnv* env, const char* name) {
        ++findClass;
        return real->FindClass(env, name);
    }

    jvmtiEnv* jvmti = nullptr;
    // A copy of the table allocated by JVMTI. It belongs to this object, serves `real` as the
    // forwarding target and is given back in the destructor.
    jniNativeInterface* original = nullptr;
    jniNativeInterface counting{};

    JniCallCounter() {
        EXPECT_EQ(testjvm::vm()->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
        EXPECT_EQ(jvmti->GetJNIFunctionTable(&original), JVMTI_ERROR_NONE);
        // Set before the counting table goes in, since a hooked call needs `real` from that moment
        // on.
        real = original;
        // Start from a full copy, so that the functions not replaced below keep working.
        counting = *original;
        counting.FindClass = countFindClass;
        counting.GetStaticMethodID = getStaticMethodID;
        counting.NewString = newString;
        counting.NewStringUTF = newStringUTF;
        // The `A` entries take their arguments as a jvalue array. The variadic and va_list forms
        // are separate table entries, so a wrapper using those needs further hooks to be counted.
        counting.CallStaticVoidMethodA = callVoidA;
        counting.CallStaticIntMethodA = callIntA;
        counting.CallStaticBooleanMethodA = callBooleanA;
        counting.CallStaticObjectMethodA = callObjectA;
        EXPECT_EQ(jvmti->SetJNIFunctionTable(&counting), JVMTI_ERROR_NONE);
    }
    ~JniCallCounter() {
        // Put the old table back first and free it second. JVMTI copies the table it is given, so
        // the memory is not needed after the call.
        jvmti->SetJNIFunctionTable(original);
        jvmti->Deallocate(reinterpret_cast<unsigned char*>(original));
    }
    void reset() { findClass = afterFindClass = 0; }
};

TEST(WithoutHostClass, EveryWrapperGivesItsDefaultAfterOneLogLineAndNoFurtherJniCall) {
    ASSERT_EQ(testjvm::hostClass(), nullptr) << "run with a class path without the test host";
    ASSERT_NE(testjvm::useFreshDataDirectory(), "");
    gameData::getData()->devid = "device-7";
    // What a host app's System.loadLibrary does; the class it should have is missing.
    ASSERT_EQ(JNI_OnLoad(testjvm::vm(), nullptr), JNI_VERSION_1_4);

    // Created after JNI_OnLoad, so lookups made there are not counted.
    JniCallCounter counter;
    const std::string classMissing = "Failed to find class of com/zentu/nw/FSAds";
    for (const WrapperCase& wrapper : wrapperCases()) {
        SCOPED_TRACE(wrapper.wrapper);
        counter.reset();
        testing::internal::CaptureStderr();
        const std::string result = wrapper.call();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, wrapper.defaultResult);
        std::vector<std::string> expectedLines{classMissing};
        // This wrapper logs its own name before the class lookup, so its log has two lines in this
        // order.
        if (wrapper.wrapper == "executeHTTPRequest") expectedLines.insert(expectedLines.begin(), "executeHTTPRequest");
        EXPECT_EQ(testjvm::bridgeLines(log), expectedLines);
        EXPECT_EQ(JniCallCounter::findClass, 1);  // looked up anew on every call
        EXPECT_EQ(JniCallCounter::afterFindClass, 0);
        // A failed FindClass leaves a Java exception pending. The wrapper has to clear it, because
        // few JNI functions may be called while one is pending.
        EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    }
    JniMethodInfo info;
    EXPECT_FALSE(javaInvoke::getStaticMethodInfo(info, "showCrossAd", "(II)V"));
    EXPECT_EQ(info.classID, nullptr);
}

}  // namespace
