// Finding the JNI environment, the host class and its static methods.
#include "engine/base/Log.h"
#include "host/javaInvoke.h"
#include "host/jni/JavaVm.h"

namespace {

// A failed lookup leaves a Java exception pending; it must be cleared before
// the thread makes any other JNI call.
void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

JNIEnv* javaInvoke::getJNIEnv() {
    JavaVM* vm = host::keptJavaVM();
    if (!vm) {
        eng::log(logTag, "Failed to get the environment: no Java VM was kept by JNI_OnLoad");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    switch (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4)) {
        case JNI_OK:
            return env;
        case JNI_EDETACHED:
            // The thread stays attached: the next call from it finds its environment at once.
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                eng::log(logTag, "Failed to get the environment using AttachCurrentThread()");
                return nullptr;
            }
            return env;
        case JNI_EVERSION:
            eng::log(logTag, "JNI interface version 1.4 not supported");
            [[fallthrough]];
        default:
            eng::log(logTag, "Failed to get the environment using GetEnv()");
            return nullptr;
    }
}

jclass javaInvoke::getClassID(JNIEnv* env) {
    if (!env) return nullptr;
    jclass hostClass = env->FindClass(hostClassPath);
    if (!hostClass) {
        clearPendingException(env);
        eng::log(logTag, "Failed to find class of %s", hostClassPath);
    }
    return hostClass;
}

bool javaInvoke::getStaticMethodInfo(JniMethodInfo& info, const char* methodName, const char* signature) {
    JNIEnv* env = getJNIEnv();
    if (!env) return false;
    jclass hostClass = getClassID(env);
    if (!hostClass) return false;
    jmethodID method = env->GetStaticMethodID(hostClass, methodName, signature);
    if (!method) {
        clearPendingException(env);
        eng::log(logTag, "Failed to find static method id of %s", methodName);
        env->DeleteLocalRef(hostClass);
        return false;
    }
    info.env = env;
    info.classID = hostClass;
    info.methodID = method;
    return true;
}
