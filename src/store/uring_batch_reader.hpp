#pragma once
// Reads the files of a batch through io_uring, so that the system calls of a whole batch go to
// the kernel together: the opens of a batch in one submission, the reads in a second. Each file
// is still checked with fstat before anything is read from it: only a regular file of at most
// kMaxFileBytes is read. One thread; the ring belongs to one listing of one directory.
#include <liburing.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "store/file_batch.hpp"

namespace orvane::store {

class UringBatchReader {
 public:
  // None when the kernel refuses io_uring (io_uring_queue_init fails) or lacks an operation
  // that the reads need; the caller then reads plainly.
  static std::unique_ptr<UringBatchReader> create(unsigned batchSize);
  ~UringBatchReader();
  UringBatchReader(const UringBatchReader&) = delete;
  UringBatchReader& operator=(const UringBatchReader&) = delete;

  // Reads every file of the batch, relative to the directory descriptor `directory`: each one's
  // `read` and `contents` come out as readBatchPlainly would make them. What the ring cannot
  // serve is read plainly.
  void read(int directory, FileBatch& batch);

 private:
  explicit UringBatchReader(unsigned batchSize) : batchSize_(batchSize) {}
  // Submits what is queued and waits for `completions` of them, handing each to `complete`.
  template <class Complete>
  bool submitAndReap(unsigned completions, Complete&& complete);
  void readOpened(FileBatch& batch);

  io_uring ring_{};
  unsigned batchSize_;
  bool initialized_ = false;
  bool working_ = true;               // false once the ring failed: read plainly from then on
  std::vector<int> fds_;              // per file of the batch: its descriptor, or -1
  std::vector<std::size_t> sizes_;    // per file: its size by fstat
  std::vector<int> opened_;           // every descriptor the batch holds, to close at its end
  std::vector<std::size_t> tooMany_;  // files whose open found the descriptor table full
};

}  // namespace orvane::store
