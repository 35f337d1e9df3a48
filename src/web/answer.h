#pragma once
// What the server sends for a request: a status, a body and the headers that
// depend on the answer. Answers are shared, read-only, between the cache and
// the responses in flight.
#include <memory>
#include <string>
#include <vector>

#include "web/query.h"

struct Answer {
    int status;                 // 200, 400, 404 ...
    const char* content_type;
    std::string body;
    std::string disposition;    // Content-Disposition, empty for none
    const char* cache_control;  // null: not cacheable (errors)
    std::string etag;           // the body's entity tag, quoted; empty for none
    std::string gzip_body;      // the body gzip-compressed (the page's files); empty for none
    std::string gzip_etag;      // its entity tag
};

using AnswerPtr = std::shared_ptr<const Answer>;

// A 200 answer of `type` (its ETag and Cache-Control set by the routes).
Answer ok_answer(const char* type, std::string body, std::string disposition = "");
// An error answer: {"error": "<message>"} with the status.
Answer error_answer(int status, const std::string& message);
