#pragma once
// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
#include <string>

bool valid_utf8(const std::string& text);
