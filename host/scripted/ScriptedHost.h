#pragma once
// A host for the runner and the tests: its answers are set by the script,
// keyed by host method name, and every call is recorded with its arguments.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

struct RecordedCall {
    std::string method;
    std::string signature;
    Arguments arguments;
};

class ScriptedHost : public Host {
public:
    // Every later call of `method` answers `answer`.
    void setAnswer(const std::string& method, const Value& answer);
    // Each call takes the next answer; the last one then stays.
    void setAnswers(const std::string& method, const std::vector<Value>& answers);
    // The method is missing: its calls cannot be made and give the wrapper's default.
    void setMissing(const std::string& method);
    void clearAnswers();

    // A method without an answer is made and answers nothing (the wrapper's default).
    std::optional<Value> call(const std::string& method, const std::string& signature,
                              const Arguments& arguments) override;

    const std::vector<RecordedCall>& calls() const { return calls_; }
    // The calls made since the last take.
    std::vector<RecordedCall> takeCalls();

private:
    struct Answer {
        std::deque<Value> pending;  // the front is the next answer; the last one stays
        bool missing = false;
    };
    std::map<std::string, Answer> answers_;
    std::vector<RecordedCall> calls_;
};

// Makes a new scripted host the current host and returns it.
ScriptedHost& installScriptedHost();
// The current host when it is a scripted one, else null.
ScriptedHost* currentScriptedHost();

}  // namespace host
