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
    const char* content_encoding;          // "gzip" for a compressed form; null for none
    std::shared_ptr<const Answer> gzipped; // the same answer gzip-compressed (its own tag); null for none
};

using AnswerPtr = std::shared_ptr<const Answer>;

// A 200 answer of `type` (its ETag and Cache-Control set by the routes).
Answer ok_answer(const char* type, std::string body, std::string disposition = "");
// An error answer: {"error": "<message>"} with the status, and
// "parameter": "<name>" when it is about one parameter.
Answer error_answer(int status, const std::string& message, const char* parameter = nullptr);
// The 400 answer of a query's problem.
Answer problem_answer(const Problem& problem);
