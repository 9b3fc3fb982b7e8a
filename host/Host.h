#pragma once
// The host behind javaInvoke: one generic call per host method. The current
// host is chosen once at start-up (JNI, desktop, scripted, or none).
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

// An argument or result of a host method: nothing (void), a JNI boolean, int or string.
using Value = std::variant<std::monostate, bool, int, std::string>;
using Arguments = std::vector<Value>;

class Host {
public:
    virtual ~Host() = default;
    // Calls the static host method `method` with the JNI `signature` and the
    // arguments in host order. Returns nullopt when the call could not be made
    // (the wrapper then returns its default), otherwise the result (monostate
    // for a void method or a host that gave nothing back).
    virtual std::optional<Value> call(const std::string& method, const std::string& signature,
                                      const Arguments& arguments) = 0;
};

// The host every javaInvoke wrapper calls; the no host until one is installed.
Host& currentHost();
// Installs `host` (nullptr = the no host) and returns the one it replaces.
std::unique_ptr<Host> installHost(std::unique_ptr<Host> host);

// Every call returns nullopt: no host is present.
class NoHost : public Host {
public:
    std::optional<Value> call(const std::string&, const std::string&, const Arguments&) override { return std::nullopt; }
};

// Results as the wrappers read them; a value of another kind gives the fallback.
int toInt(const std::optional<Value>& value, int fallback);
bool toBool(const std::optional<Value>& value, bool fallback);
std::string toText(const std::optional<Value>& value);
// A short printable form for logs and call records: 1, true, "text".
std::string describe(const Value& value);

}  // namespace host
