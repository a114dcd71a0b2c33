#pragma once
// A file layer over SQLite's own that writes each commit's frames of the write-ahead log in one
// system call. SQLite writes every frame as two calls (its 24-byte header, then the page), so a
// commit of 60 pages costs 120 writes, each taking the file's lock and touching its times; here
// they collect in memory and go out together once the commit frame is complete, before SQLite
// publishes the commit to any other connection. What the log holds and when is otherwise
// unchanged: a commit is in the file (the page cache) before SQLite reports it done, so a killed
// process loses nothing it acknowledged, and the flushes SQLite asks for happen as before.

namespace backend {

// The layer's name, for sqlite3_open_v2; registered on first use, never as the default.
const char* WalWritesVfs();

}  // namespace backend
