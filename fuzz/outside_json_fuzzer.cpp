// Text from outside (a script line, host answers, a settings file) goes through the shape
// check before any JSON reader sees it. Whatever the check lets through must be safe for a
// recursive reader and for code that walks the result recursively: this target parses what
// passes with rapidjson's recursive parser and writes it back, recursively too.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/JsonShape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::JsonShapeProblem problem = eng::checkJsonShape(text);
    if (problem) {
        if (problem.line < 1 || problem.line > size + 1) std::abort();  // a line the text has
        return 0;
    }
    if (text.find('\0') != std::string_view::npos) std::abort();  // a NUL byte always refused
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        if (eng::lineOfOffset(text, document.GetErrorOffset()) > size + 1) std::abort();
        return 0;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return 0;
}
