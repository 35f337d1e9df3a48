// An encoder's bytes into a file replaced whole.
#include "picture/encoded_file.h"

#include "pc/file_replace.h"

namespace {

// Passed to the encoder as its opaque context, so write_to_file reaches the open handle and leaves
// any failure where write_encoded_file reads it.
struct FileContext {
    ReplaceHandle handle;
    FileFailure failure;
};

// The encoder's string stays untouched: the cause of a failed write goes into the context's
// failure, which takes precedence over the encoder's reason.
bool write_to_file(void* context, const uint8_t* bytes, size_t count, std::string*) {
    auto* f = static_cast<FileContext*>(context);
    return file_replace_write(f->handle, bytes, count, &f->failure);
}

}  // namespace

bool write_encoded_file(const char* path, const PictureEncoding& encode, std::string* error) {
    // A null path becomes an empty string here, since building a std::string from null is
    // undefined.
    const std::string typed = path ? path : "";
    FileContext file{};
    file.handle = file_replace_open(path, &file.failure);
    if (file.handle < 0) {
        if (error) *error = file_failure_text(typed, file.failure);
        return false;
    }
    std::string reason;
    if (!encode(write_to_file, &file, &reason)) {
        // A failed write says why; otherwise the encoder's own reason.
        if (file.failure.reason.empty()) file.failure = {typed, false, reason};
        file_replace_abort(file.handle);
        if (error) *error = file_failure_text(typed, file.failure);
        return false;
    }
    if (!file_replace_commit(file.handle, &file.failure)) {
        if (error) *error = file_failure_text(typed, file.failure);
        return false;
    }
    return true;
}
