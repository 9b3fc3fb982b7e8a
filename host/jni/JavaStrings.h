#pragma once
// Java strings from and to UTF-8 text, through UTF-16 so that characters
// outside the basic plane survive (JNI's "UTF" calls use modified UTF-8).
#include <jni.h>

#include <string>

namespace host {

// A new local reference, or null (with the Java exception cleared) when the VM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text);
// A null string reads as the empty text.
std::string fromJavaString(JNIEnv* env, jstring text);

}  // namespace host
