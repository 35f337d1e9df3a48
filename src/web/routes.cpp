#include "web/routes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <unordered_map>

#include "answers/formats.h"
#include "web/answer_cache.h"
#include "web/endpoints.h"
#include "web/gzip.h"
#include "web/page_files.h"

namespace {

// A query answer may be kept a day; the page is asked again each time (its
// ETag makes that a 304), so a new version is seen at once; a page file under
// its build's name never changes, and is kept a year, as is an answer under
// the program's.
const char* const kApiCacheControl = "public, max-age=86400";
const char* const kPageCacheControl = "no-cache";
const char* const kBuildFileCacheControl = "public, max-age=31536000, immutable";

std::unordered_map<std::string, AnswerPtr> page_answers;
std::string program_build_name;

// The cache's key: the path and the query in name order (names are unique by then).
std::string cache_key(const std::string& path, std::vector<QueryParam> params) {
    std::sort(params.begin(), params.end(),
              [](const QueryParam& a, const QueryParam& b) { return a.name < b.name; });
    std::string key = path;
    for (const QueryParam& p : params) {
        key += '\n';
        key += p.name;
        key += '=';
        key += p.value;
    }
    return key;
}

// Text answers of more than this many bytes are kept gzip-compressed as well.
constexpr size_t kGzipFromBytes = 1024;

bool text_type(const char* type) {
    const std::string t = type;
    return t.rfind("text/", 0) == 0 || t.rfind("application/json", 0) == 0;
}

// The answer's compressed form: the same answer with `packed` as its body, its
// own entity tag and Content-Encoding gzip.
void add_gzip_form(Answer& answer, std::string packed) {
    Answer form = answer;
    form.body = std::move(packed);
    form.etag = answer.etag.substr(0, answer.etag.size() - 1) + "-gzip\"";
    form.content_encoding = "gzip";
    answer.gzipped = std::make_shared<const Answer>(std::move(form));
}

// A text answer worth compressing gets its compressed form.
void add_gzip(Answer& answer) {
    if (answer.body.size() < kGzipFromBytes || !text_type(answer.content_type)) return;
    std::string packed = gzip_bytes(answer.body);
    if (!packed.empty() && packed.size() < answer.body.size()) add_gzip_form(answer, std::move(packed));
}

AnswerPtr with_cache_headers(Answer answer, const char* cache_control) {
    if (answer.status == 200) {
        answer.cache_control = cache_control;
        answer.etag = body_etag(answer.body);
        add_gzip(answer);
    }
    return std::make_shared<const Answer>(std::move(answer));
}

// A page file's answer, with the form compressed at build time where it has one.
AnswerPtr page_answer(const PageFile& f, const char* cache_control) {
    Answer answer = ok_answer(f.content_type, std::string(reinterpret_cast<const char*>(f.bytes), f.size));
    answer.cache_control = cache_control;
    answer.etag = body_etag(answer.body);
    if (f.gzip_size > 0) add_gzip_form(answer, std::string(reinterpret_cast<const char*>(f.gzip), f.gzip_size));
    return std::make_shared<const Answer>(std::move(answer));
}

// The page with the program's build named in it, compressed anew.
AnswerPtr index_answer(const PageFile& f, const std::string& program_build) {
    std::string bytes(reinterpret_cast<const char*>(f.bytes), f.size);
    const std::string mark = "@PROGRAM@";
    for (size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + program_build.size()))
        bytes.replace(at, mark.size(), program_build);
    return with_cache_headers(ok_answer(f.content_type, std::move(bytes)), kPageCacheControl);
}

}  // namespace

const Route routes[] = {
    {"/api/search", search_endpoint, true},
    {"/api/predict", predict_endpoint, true},
    {"/chart.png", chart_png_endpoint, true},
    // A print job (up to 1.36 MB, made in at most 20 ms) is a download, seldom
    // asked for twice: kept, each would push hundreds of charts out.
    {"/print", print_endpoint, false},
    {"/api/printers", printers_endpoint, true},
    {"/events.csv", events_csv_endpoint, true},
    {"/calendar.ics", calendar_endpoint, true},
    {"/tides.csv", tides_csv_endpoint, true},
    {"/api/nearest-station", nearest_station_endpoint, true},
};
const size_t route_count = std::size(routes);

void routes_init(size_t cache_bytes, const std::string& program_build) {
    page_answers.clear();
    program_build_name = program_build;
    for (size_t i = 0; i < page_file_count; ++i) {
        const PageFile& f = page_files[i];
        const AnswerPtr answer = std::string(f.path) == "/index.html" ? index_answer(f, program_build)
                                                                       : page_answer(f, kPageCacheControl);
        page_answers[f.path] = answer;
        if (f.hashed_path[0] != '\0') page_answers[f.hashed_path] = page_answer(f, kBuildFileCacheControl);
        if (std::string(f.path) == "/index.html") page_answers["/"] = answer;
    }
    answer_cache_configure(cache_bytes);
}


RouteTarget route_target(const std::string& path) {
    if (path.rfind("/v/", 0) != 0) return {path};
    const size_t slash = path.find('/', 3);
    if (slash == std::string::npos || slash == 3) return {path};
    std::string plain = path.substr(slash);
    const bool api = std::any_of(routes, routes + route_count, [&](const Route& r) { return plain == r.path; });
    if (!api) return {path};
    const bool this_build = path.compare(3, slash - 3, program_build_name) == 0 && slash - 3 == program_build_name.size();
    return {std::move(plain), this_build ? kBuildFileCacheControl : nullptr};
}

AnswerPtr route_ready_answer(const std::string& path, const std::vector<QueryParam>& params) {
    const auto page = page_answers.find(path);
    if (page != page_answers.end()) return page->second;
    for (const Route& r : routes)
        if (path == r.path) return r.cached ? answer_cache_find(cache_key(path, params)) : nullptr;
    return std::make_shared<const Answer>(error_answer(404, "no page " + quoted(path) + " here"));
}

AnswerPtr route_answer(const std::string& path, const std::vector<QueryParam>& params) {
    const auto page = page_answers.find(path);
    if (page != page_answers.end()) return page->second;
    for (const Route& r : routes) {
        if (path != r.path) continue;
        if (!r.cached) return with_cache_headers(r.answer(params), kApiCacheControl);
        const std::string key = cache_key(path, params);
        if (AnswerPtr kept = answer_cache_find(key)) return kept;
        AnswerPtr answer = with_cache_headers(r.answer(params), kApiCacheControl);
        if (answer->status == 200) answer_cache_put(key, answer);
        return answer;
    }
    return std::make_shared<const Answer>(error_answer(404, "no page " + quoted(path) + " here"));
}

std::string body_etag(const std::string& body) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : body) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

bool accepts_gzip(const std::string& accept_encoding) {
    size_t start = 0;
    bool star = false, named = false, refused = false;
    while (start <= accept_encoding.size()) {
        size_t end = accept_encoding.find(',', start);
        if (end == std::string::npos) end = accept_encoding.size();
        std::string item = accept_encoding.substr(start, end - start);
        const size_t semi = item.find(';');
        std::string coding = item.substr(0, semi);
        coding.erase(0, coding.find_first_not_of(" \t"));
        coding.erase(coding.find_last_not_of(" \t") + 1);
        for (char& c : coding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool zero = false;
        if (semi != std::string::npos) {
            const std::string params = item.substr(semi + 1);
            const size_t q = params.find("q=");
            if (q != std::string::npos) zero = std::strtod(params.c_str() + q + 2, nullptr) <= 0.0;
        }
        if (coding == "gzip" || coding == "x-gzip") (zero ? refused : named) = true;
        if (coding == "*" && !zero) star = true;
        start = end + 1;
    }
    return !refused && (named || star);
}

bool etag_matches(const std::string& if_none_match, const std::string& etag) {
    size_t start = 0;
    while (start < if_none_match.size()) {
        size_t end = if_none_match.find(',', start);
        if (end == std::string::npos) end = if_none_match.size();
        std::string tag = if_none_match.substr(start, end - start);
        const size_t first = tag.find_first_not_of(" \t");
        const size_t last = tag.find_last_not_of(" \t");
        tag = first == std::string::npos ? "" : tag.substr(first, last - first + 1);
        if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
        if (tag == "*" || (!etag.empty() && tag == etag)) return true;
        start = end + 1;
    }
    return false;
}
