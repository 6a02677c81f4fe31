// Calls of the rendering families' built-ins through the function table, as compiled code
// makes them (containers/MathCall.h), with the error each call reported.
#pragma once

#include "containers/MathCall.h"
#include "core/Errors.h"

#include <string>
#include <vector>

// Calls name; the text of the last error it reported ("" when none).
inline std::string Refusal(const char* name, const std::vector<KZRValue>& args = {})
{
    KZErrorCapture errors;
    Call(name, args);
    return errors.Count() ? errors.Text() : "";
}

// True when the report holds the message.
inline bool Says(const std::string& report, const std::string& message)
{
    return report.find(message) != std::string::npos;
}
