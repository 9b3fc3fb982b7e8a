/*
 * Answers host calls from a table keyed by method name and logs them in call order. Setting
 * answers or marking a method missing replaces that method's whole entry. call() logs first and
 * looks up second, so calls to a missing method are in the log too.
 */
#include "host/scripted/ScriptedHost.h"

#include <utility>

namespace host {

void ScriptedHost::setAnswer(const std::string& method, const Value& answer) { setAnswers(method, {answer}); }

void ScriptedHost::setAnswers(const std::string& method, const std::vector<Value>& answers) {
    Answer& entry = answers_[method];
    entry.pending.assign(answers.begin(), answers.end());
    entry.missing = false;
}

void ScriptedHost::setMissing(const std::string& method) {
    Answer& entry = answers_[method];
    entry.pending.clear();
    entry.missing = true;
}

void ScriptedHost::clearAnswers() { answers_.clear(); }

std::optional<Value> ScriptedHost::call(const std::string& method, const std::string& signature,
                                        const Arguments& arguments) {
    calls_.push_back({method, signature, arguments});
    const auto found = answers_.find(method);
    if (found == answers_.end()) return Value{};
    Answer& entry = found->second;
    // nullopt says the call could not be made, while an empty Value says it was made and answered
    // nothing.
    if (entry.missing) return std::nullopt;
    if (entry.pending.empty()) return Value{};
    Value answer = entry.pending.front();
    if (entry.pending.size() > 1) entry.pending.pop_front();
    return answer;
}

std::vector<RecordedCall> ScriptedHost::takeCalls() { return std::exchange(calls_, {}); }

ScriptedHost& installScriptedHost() {
    auto scripted = std::make_unique<ScriptedHost>();
    // Taken before the move, which leaves `scripted` null; the reference is good only while that
    // host exists.
    ScriptedHost& installed = *scripted;
    installHost(std::move(scripted));
    return installed;
}

ScriptedHost* currentScriptedHost() { return dynamic_cast<ScriptedHost*>(&currentHost()); }

}  // namespace host
