#pragma once
// Every javaInvoke wrapper as a test case: how to call it, the answer the Java
// test host gives, the call the host must record, and the results with and
// without the host class.
#include <functional>
#include <string>
#include <vector>

struct WrapperCase {
    std::string wrapper;
    std::string hostMethod;
    std::function<std::string()> call;  // the wrapper's result as text; "" for nothing
    std::string answer;                 // set on the Java side first; "" = none
    std::string recordedCall;
    std::string result;
    std::string defaultResult;
};

// Text with characters of two, three and four UTF-8 bytes (the last outside the basic plane).
extern const std::string exoticText;

std::vector<WrapperCase> wrapperCases();
