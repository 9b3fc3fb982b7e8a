#pragma once
// The host app on the other side of JNI: every call finds the host class and
// the static method anew, by name and signature, and converts the arguments
// and the result between C++ and Java.
#include "host/Host.h"

namespace host {

class JniHost : public Host {
public:
    std::optional<Value> call(const std::string& method, const std::string& signature,
                              const Arguments& arguments) override;
};

}  // namespace host
