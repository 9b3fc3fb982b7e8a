// A build without a JDK: there is never a Java VM, so every JNI lookup fails
// (the JNI versions live in host/jni/).
#if !defined(SOLITAIRE_HAVE_JNI)
#include "engine/base/Log.h"
#include "host/javaInvoke.h"

JNIEnv* javaInvoke::getJNIEnv() {
    eng::log(logTag, "Failed to get the environment: this build has no Java VM");
    return nullptr;
}

jclass javaInvoke::getClassID(JNIEnv*) { return nullptr; }

bool javaInvoke::getStaticMethodInfo(JniMethodInfo&, const char*, const char*) { return getJNIEnv() != nullptr; }
#endif
