#include "store/uring_batch_reader.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "store/files.hpp"

namespace orvane::store {
namespace {

enum class Step : std::uint64_t { open = 1, read = 2 };

std::uint64_t tag(Step step, std::size_t index) {
  return static_cast<std::uint64_t>(step) << 32 | static_cast<std::uint64_t>(index);
}
Step stepOf(std::uint64_t tag) {
  return static_cast<Step>(tag >> 32);
}
std::size_t indexOf(std::uint64_t tag) {
  return static_cast<std::size_t>(tag & 0xFFFFFFFFu);
}

bool supportsTheReads(io_uring& ring) {
  io_uring_probe* probe = io_uring_get_probe_ring(&ring);
  if (!probe) return false;
  const bool ok = io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                  io_uring_opcode_supported(probe, IORING_OP_READ);
  io_uring_free_probe(probe);
  return ok;
}

}  // namespace

std::unique_ptr<UringBatchReader> UringBatchReader::create(unsigned batchSize) {
  std::unique_ptr<UringBatchReader> reader(new UringBatchReader(batchSize));
  io_uring_params params{};
  // One thread submits and reaps; completions are handled when it waits for them.
  params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
  int rc = io_uring_queue_init_params(batchSize, &reader->ring_, &params);
  if (rc == -EINVAL) {  // a kernel before 6.1 knows neither flag
    params = io_uring_params{};
    rc = io_uring_queue_init_params(batchSize, &reader->ring_, &params);
  }
  if (rc < 0) return nullptr;
  reader->initialized_ = true;
  if (!supportsTheReads(reader->ring_)) return nullptr;
  return reader;
}

UringBatchReader::~UringBatchReader() {
  if (initialized_) io_uring_queue_exit(&ring_);
}

template <class Complete>
bool UringBatchReader::submitAndReap(unsigned completions, Complete&& complete) {
  // A submission that went in is counted even when the wait is cut short; an error means that
  // nothing went in.
  if (completions == 0) return true;
  if (io_uring_submit_and_wait(&ring_, completions) < 0) {
    working_ = false;
    return false;
  }
  unsigned reaped = 0;
  while (reaped < completions) {
    io_uring_cqe* cqe = nullptr;
    const int rc = io_uring_wait_cqe(&ring_, &cqe);
    if (rc == -EINTR) continue;
    if (rc < 0) {
      working_ = false;
      return false;
    }
    unsigned head;
    unsigned seen = 0;
    io_uring_for_each_cqe(&ring_, head, cqe) {
      complete(*cqe);
      ++seen;
    }
    io_uring_cq_advance(&ring_, seen);
    reaped += seen;
  }
  return true;
}

void UringBatchReader::read(int directory, FileBatch& batch) {
  const auto files = batch.files();
  if (!working_ || files.size() > batchSize_) {
    readBatchPlainly(directory, batch);
    return;
  }
  fds_.assign(files.size(), -1);
  sizes_.assign(files.size(), 0);
  tooMany_.clear();
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].read = false;
    io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
    io_uring_prep_openat(sqe, directory, files[i].name.c_str(), kOpenFlags, 0);
    io_uring_sqe_set_data64(sqe, tag(Step::open, i));
  }
  const bool opened =
      submitAndReap(static_cast<unsigned>(files.size()), [&](const io_uring_cqe& cqe) {
        if (stepOf(cqe.user_data) != Step::open) return;
        if (cqe.res >= 0) {
          fds_[indexOf(cqe.user_data)] = cqe.res;
        } else if (cqe.res == -EMFILE || cqe.res == -ENFILE) {
          tooMany_.push_back(indexOf(cqe.user_data));
        }
      });
  for (int fd : fds_) {
    if (fd >= 0) opened_.push_back(fd);
  }
  if (!opened) {
    // What the ring opened is known by its completions; the batch is read again plainly.
    closeDescriptors(opened_);
    readBatchPlainly(directory, batch);
    return;
  }
  readOpened(batch);
  closeDescriptors(opened_);
  // Files that found the descriptor table full are read once more, plainly, now that the
  // batch has let go of its own (as readBatchPlainly does).
  for (std::size_t i : tooMany_) {
    const int fd = ::openat(directory, files[i].name.c_str(), kOpenFlags);
    if (fd < 0) continue;
    files[i].read = readOpenFile(fd, files[i].contents);
    ::close(fd);
  }
  tooMany_.clear();
}

void UringBatchReader::readOpened(FileBatch& batch) {
  const auto files = batch.files();
  unsigned reads = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int fd = fds_[i];
    if (fd < 0) continue;
    // Nothing but a regular file within the limit is ever read: a FIFO, socket or device that
    // took the place of a listed file is closed unread.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
      fds_[i] = -1;
      continue;
    }
    sizes_[i] = static_cast<std::size_t>(st.st_size);
    std::string& contents = files[i].contents;
    contents.clear();
    // One byte more than the size said, so that a read which fills the room shows growth.
    contents.reserve(sizes_[i] + 1 + kReadSlack);
    contents.resize(contents.capacity() - kReadSlack);
    io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
    io_uring_prep_read(sqe, fd, contents.data(), static_cast<unsigned>(contents.size()), 0);
    io_uring_sqe_set_data64(sqe, tag(Step::read, i));
    ++reads;
  }
  const bool done = submitAndReap(reads, [&](const io_uring_cqe& cqe) {
    const std::size_t i = indexOf(cqe.user_data);
    std::string& contents = files[i].contents;
    if (cqe.res >= 0) {
      const auto used = static_cast<std::size_t>(cqe.res);
      if (used < contents.size() && used >= sizes_[i]) {
        contents.resize(used);  // all that fstat promised, and the end of the file
        files[i].read = true;
      } else {
        // The file grew into all the room, or the ring gave less than the file held (it does
        // not wait for pages that are not cached yet): read on plainly.
        files[i].read = readRestOfFile(fds_[i], contents, used, sizes_[i]) == FileProblem::none;
      }
    } else if (cqe.res == -EAGAIN) {
      files[i].read = readRestOfFile(fds_[i], contents, 0, sizes_[i]) == FileProblem::none;
    }
    fds_[i] = -1;  // answered
  });
  if (!done) {
    // Reads that the ring did not answer are made plainly.
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (fds_[i] < 0) continue;
      files[i].contents.clear();
      files[i].read = readRestOfFile(fds_[i], files[i].contents, 0, sizes_[i]) == FileProblem::none;
    }
  }
}

}  // namespace orvane::store
