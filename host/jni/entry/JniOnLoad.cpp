// The entry point of the core's shared library: a host app that loads it
// (System.loadLibrary) hands over its Java VM, and the JVM becomes the host.
#include <jni.h>

#include <memory>

#include "host/jni/JavaVm.h"
#include "host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::keepJavaVM(vm);
    host::installHost(std::make_unique<host::JniHost>());
    return JNI_VERSION_1_4;
}
