#pragma once
// A cache of answers by their request (route and query in one order), least
// recently used dropped first, bounded in bytes. Every answer of the API is a
// pure function of its request, so a cached one is as good as a new one. The
// cache is split in shards, each with its own lock, for many threads.
#include <cstddef>
#include <string>

#include "web/answer.h"

// Sets the bound (0: nothing is kept) and empties the cache.
void answer_cache_configure(size_t max_bytes);
// The answer kept for `key`, or null.
AnswerPtr answer_cache_find(const std::string& key);
// Keeps `answer` for `key` (when it fits the bound).
void answer_cache_put(const std::string& key, const AnswerPtr& answer);
// Bytes of the bodies and keys kept.
size_t answer_cache_bytes();
