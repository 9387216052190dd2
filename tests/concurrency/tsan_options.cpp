// What ThreadSanitizer is told in this test program: stop at the first report, and set aside two
// kinds of report that come from what it cannot see, not from this program.
//
// Descriptors: it intercepts neither openat(2) nor close_range(2), both of which the store's file
// reads use, so a descriptor number that one thread opened and closed that way and another then
// opens anew looks to it like one descriptor used by two threads without synchronisation. Those
// reports have a descriptor operation (fstat, close, closedir) as the access itself.
//
// io_uring rings: liburing maps and unmaps a ring's memory with its own system calls, which it
// does not see either, so a ring that one thread maps where another thread's ring was unmapped
// looks like that other ring's memory. Those reports have liburing's inline functions, or the
// reader that owns the ring (one per listing, never shared between threads), in them.
//
// GLib, GIO and gdk-pixbuf (image decoding) are not built for it and lock with futexes it does not
// see, so their own allocator and caches look racy. Calls made from inside those libraries are
// not checked; what this program does with their results still is.
extern "C" const char* __tsan_default_suppressions() {
  return "race_top:__interceptor_fstat\n"
         "race_top:__interceptor_close\n"
         "race_top:__interceptor_closedir\n"
         "race:liburing.h\n"
         "race:orvane::store::UringBatchReader::\n"
         "called_from_lib:libglib-2.0.so\n"
         "called_from_lib:libgio-2.0.so\n"
         "called_from_lib:libgobject-2.0.so\n"
         "called_from_lib:libgmodule-2.0.so\n"
         "called_from_lib:libgdk_pixbuf-2.0.so\n";
}

extern "C" const char* __tsan_default_options() {
  return "halt_on_error=1";
}
