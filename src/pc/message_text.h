#pragma once
// Text a user typed (an argument, a file name), made safe to echo in a message
// on a terminal or in a log.
#include <string>
#include <string_view>

// `typed` with every byte that could move the cursor, change colours or turn
// the line around made visible: C0 controls, DEL and bytes that are not valid
// UTF-8 as \xNN; C1 controls, bidirectional controls and the line and
// paragraph separators as \u{NNNN}. Cut after 80 characters (a character is
// one code point or one invalid byte), "..." marking the cut. With
// `quote_marks` a double quote and a backslash are escaped as well, so the
// text can stand between double quotes.
std::string message_escape(std::string_view typed, bool quote_marks = false);

// `typed` escaped with its quote marks, between double quotes.
std::string message_quoted(std::string_view typed);
