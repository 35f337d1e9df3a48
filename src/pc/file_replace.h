#pragma once
// Replacing a file whole: the new contents go to a file of their own in the
// target's directory and take the target's name only once they are complete
// and on the disk, so a failure or a kill leaves the old file as it was.
//
// The temporary file is created exclusively (an unnamed O_TMPFILE file where
// the file system has them, linked in only at the commit; otherwise a fresh
// name opened with O_EXCL | O_NOFOLLOW), so no file or link planted in the
// directory is ever opened. A link at the target is followed to the file it
// names, also when that file does not exist yet, but not a link another user
// left in a shared directory (sticky and writable by all, as /tmp; the
// kernel's protected_symlinks rule, kept also where it is off). An existing
// target must be a regular file the user may write (as a shell redirection
// would need); the new file keeps its permission bits, owner and group, and
// is refused where the owner or group can't be kept. SIGINT, SIGTERM, SIGHUP
// and SIGPIPE, when they would end the process, first remove a named
// temporary file.
//
// Handles are small integers; several may be open at once, on any threads
// (one handle is used by one thread at a time).
#include <cstddef>
#include <cstdint>
#include <string>

using ReplaceHandle = int16_t;   // 0..kMaxReplacements-1, -1 none or failure
constexpr int kMaxReplacements = 16;

// What refused, and why.
struct FileFailure {
    std::string name;     // the file or directory that refused, as a path
    bool directory;       // name is the directory the file would be made in
    std::string reason;   // the system's reason (strerror) or the refusal
};

// The message for a failure to write `typed` (the path as the user gave it):
// "can't write TYPED: REASON", with "directory DIR: " ("the working
// directory: ") or the link's file "TARGET: " before the reason where those
// refused. Paths escaped.
std::string file_failure_text(const std::string& typed, const FileFailure& failure);

// Starts replacing the file at `path` (or the file a link there names). -1
// with `failure` filled when it can't be replaced; nothing is then changed.
ReplaceHandle file_replace_open(const char* path, FileFailure* failure);
// Appends `count` bytes. False with `failure` filled (the handle stays open
// until commit or abort; commit then fails as well).
bool file_replace_write(ReplaceHandle handle, const void* bytes, size_t count, FileFailure* failure);
// Puts the new contents in place: flushed to the disk, renamed over the
// target, the directory synced. False with `failure` filled when the old file
// is still there unchanged. The handle is closed either way.
bool file_replace_commit(ReplaceHandle handle, FileFailure* failure);
// Drops the new contents; the target stays as it was. The handle is closed.
void file_replace_abort(ReplaceHandle handle);

// Whether two paths would replace the same file: the same existing file (by
// device and inode, links followed) or the same name in the same directory.
bool file_replace_same_target(const char* a, const char* b);

// Tests only: true makes new replacements use a named temporary file even
// where O_TMPFILE is available; whether O_TMPFILE works in `dir`.
void file_replace_test_force_named(bool named);
bool file_replace_unnamed_available(const char* dir);
