#pragma once
// The scripted host in JSON, for the runner: answers read from an object keyed
// by host method name, callback arguments read from an array, and the
// recorded calls written as an array.
//
// Answers: a number (whole), boolean or string is the answer; null makes the
// method missing (its calls give the default); an array is a sequence of
// answers taken one per call, the last one staying.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "host/scripted/ScriptedHost.h"

namespace host {

bool setAnswersFromJson(ScriptedHost& host, const rapidjson::Value& answers, std::string* error);
bool setAnswersFromJsonText(ScriptedHost& host, const std::string& text, std::string* error);

// Strings, booleans, whole numbers and null (a null Java string).
bool argumentsFromJson(const rapidjson::Value& array, Arguments& arguments, std::string* error);

// [{"method": "showFSAds", "args": [2]}, ...]
rapidjson::Value callsToJson(const std::vector<RecordedCall>& calls, rapidjson::Document::AllocatorType& allocator);

}  // namespace host
