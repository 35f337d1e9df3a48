#include "web/answer_cache.h"

#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

namespace {

constexpr size_t kShards = 16;

struct Entry {
    std::string key;
    AnswerPtr answer;
    size_t bytes;
};

struct Shard {
    std::mutex mutex;
    std::list<Entry> entries;   // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
};

struct Cache {
    Shard shards[kShards];
    size_t shard_max_bytes = 0;
};

Cache cache;

Shard& shard_of(const std::string& key) { return cache.shards[std::hash<std::string>{}(key) % kShards]; }

}  // namespace

void answer_cache_configure(size_t max_bytes) {
    for (Shard& s : cache.shards) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.entries.clear();
        s.index.clear();
        s.bytes = 0;
    }
    cache.shard_max_bytes = max_bytes / kShards;
}

AnswerPtr answer_cache_find(const std::string& key) {
    Shard& s = shard_of(key);
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.index.find(key);
    if (found == s.index.end()) return nullptr;
    s.entries.splice(s.entries.begin(), s.entries, found->second);
    return found->second->answer;
}

void answer_cache_put(const std::string& key, const AnswerPtr& answer) {
    const size_t bytes = key.size() * 2 + answer->body.size() + (answer->gzipped ? answer->gzipped->body.size() : 0) + answer->etag.size() * 2 + 256;
    if (bytes > cache.shard_max_bytes) return;
    Shard& s = shard_of(key);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.index.count(key)) return;
    s.entries.push_front({key, answer, bytes});
    s.index.emplace(key, s.entries.begin());
    s.bytes += bytes;
    while (s.bytes > cache.shard_max_bytes) {
        const Entry& last = s.entries.back();
        s.bytes -= last.bytes;
        s.index.erase(last.key);
        s.entries.pop_back();
    }
}

size_t answer_cache_bytes() {
    size_t total = 0;
    for (Shard& s : cache.shards) {
        std::lock_guard<std::mutex> lock(s.mutex);
        total += s.bytes;
    }
    return total;
}
