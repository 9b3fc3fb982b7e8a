#pragma once
// The JNI types of the bridge's public interface. With a JDK they are the real
// ones; without one, opaque stand-ins keep the same interface compiling (every
// JNI lookup then fails and every host call falls back to its host or default).
#if defined(SOLITAIRE_HAVE_JNI)
#include <jni.h>
#else
struct JNIEnv;
struct JavaVM;
struct SolitaireOpaqueJClass;
struct SolitaireOpaqueJMethodID;
using jclass = SolitaireOpaqueJClass*;
using jmethodID = SolitaireOpaqueJMethodID*;
#endif
