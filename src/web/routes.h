#pragma once
// The server's paths: a table of routes, each a path and the endpoint that
// answers it, and the page's compiled-in files. Answers of 200 carry an ETag
// (of their bytes) and Cache-Control; the API's are kept in the answer cache.
#include <string>
#include <vector>

#include "web/answer.h"

struct Route {
    const char* path;
    Answer (*answer)(const std::vector<QueryParam>& params);
    bool cached;   // kept in the answer cache
};

// Every route of the API, in the order the README lists them.
extern const Route routes[];
extern const size_t route_count;

// Builds the page files' answers and sets the answer cache's bound in bytes
// (call once, before threads). `program_build` names this build's answers
// (12 hex digits): the page is given it ("@PROGRAM@" in index.html) and asks
// for its answers under /v/<program_build>/.
void routes_init(size_t cache_bytes, const std::string& program_build);

// What a request's path asks for: the path answered and, where it isn't the
// answer's own, the Cache-Control of its 200 answer. An API path under this
// build's name, /v/<program build>/<path>, is the plain path's answer kept a
// year (it never changes for that name); under another build's name, the
// plain path's answer as it is (a page of that build still works). Any other
// path is itself.
struct RouteTarget {
    std::string path;
    const char* cache_control = nullptr;   // null: the answer's own
};
RouteTarget route_target(const std::string& path);

// The answer for a path and its query (already decoded): a page file (the
// query is the page's own), a route's answer (cached), or 404.
AnswerPtr route_answer(const std::string& path, const std::vector<QueryParam>& params);
// The same when it needs no computing (a page file, a kept answer, 404);
// null when route_answer has work to do.
AnswerPtr route_ready_answer(const std::string& path, const std::vector<QueryParam>& params);

// The entity tag of a body: its 64-bit FNV-1a hash in hex, quoted.
std::string body_etag(const std::string& body);
// Whether an If-None-Match header value matches `etag` ("*", a list, weak tags).
bool etag_matches(const std::string& if_none_match, const std::string& etag);
// Whether an Accept-Encoding header takes gzip (named, or "*", and not with q=0).
bool accepts_gzip(const std::string& accept_encoding);
