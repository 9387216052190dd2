#pragma once
// A widget's entry as JSON text, the way the live host keeps it for every placement: as it is
// when short, compressed (zstd) when long, since one entry can run to megabytes (the pipelines
// widget's holds every stored pipeline) and is asked for far less often than it is made. Copies
// share the text.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/json_writer.hpp"

namespace orvane::live {

class EntryText {
 public:
  EntryText() = default;

  // The text, whole.
  std::string text() const;
  // Appends the text to `out`.
  void appendTo(std::string& out) const;
  std::size_t size() const { return size_; }
  // How many bytes it takes as kept.
  std::size_t keptBytes() const;

  // Makes an entry text from what a JsonWriter writes into sink(): text beyond kLongText is
  // compressed as it comes, so that the whole text is never held at once.
  class Writer {
   public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    records::JsonWriter::Sink sink();
    // Call once the JsonWriter has been flushed.
    EntryText finish();

   private:
    void take(std::string_view text);
    void compress(std::string_view text, bool end);

    std::string plain_;                // until it grows past kLongText
    std::vector<std::string> packed_;  // compressed, a piece at a time
    std::size_t size_ = 0;
    void* context_ = nullptr;  // ZSTD_CCtx, once compressing
  };

  // The text from its start, a part at a time, so that a long one is never made whole. Shares
  // the text it reads.
  class Reader {
   public:
    explicit Reader(const EntryText& text);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Appends the next part, at most `most` bytes (at least one); false once the end has been
    // appended.
    bool next(std::string& out, std::size_t most = std::size_t{64} << 10);

   private:
    std::shared_ptr<const std::vector<std::string>> kept_;
    std::size_t size_ = 0;
    std::size_t given_ = 0;    // bytes of the text appended so far
    std::size_t piece_ = 0;    // the kept piece being read
    std::size_t inPiece_ = 0;  // how far into it
    bool compressed_ = false;
    void* context_ = nullptr;  // ZSTD_DCtx, once decompressing
  };

  // Texts longer than this are compressed.
  static constexpr std::size_t kLongText = std::size_t{256} << 10;

 private:
  // The text itself, or the pieces of its compressed form.
  std::shared_ptr<const std::vector<std::string>> kept_;
  std::size_t size_ = 0;
  bool compressed_ = false;
};

}  // namespace orvane::live
