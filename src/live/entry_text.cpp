/*
 * Collects text in a Writer and reads it back from shared pieces that no longer change. The Writer
 * holds text plain until it outgrows kLongText, then sends everything through one zstd frame,
 * which finish() ends. appendTo() decodes all pieces in one call, while a Reader keeps its decoder
 * and position between calls.
 */
#include "live/entry_text.hpp"

#include <zstd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orvane::live {
namespace {

// The fastest level: an entry is made at every refresh, and read only when asked for.
constexpr int kLevel = 1;

ZSTD_CCtx* context(void* p) {
  return static_cast<ZSTD_CCtx*>(p);
}

[[noreturn]] void damaged() {
  throw std::runtime_error("an entry text is damaged");
}

}  // namespace

std::size_t EntryText::keptBytes() const {
  std::size_t bytes = 0;
  if (kept_) {
    for (const std::string& piece : *kept_) bytes += piece.size();
  }
  return bytes;
}

std::string EntryText::text() const {
  std::string out;
  appendTo(out);
  return out;
}

void EntryText::appendTo(std::string& out) const {
  if (!kept_) return;
  if (!compressed_) {
    for (const std::string& piece : *kept_) out += piece;
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + size_);
  const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> dctx(ZSTD_createDCtx(),
                                                                  &ZSTD_freeDCtx);
  if (!dctx) throw std::bad_alloc();
  ZSTD_outBuffer to{out.data() + at, size_, 0};
  // Zero will mean a frame decoded and flushed to its end; starting at 1 makes a compressed text
  // without pieces count as damaged.
  std::size_t left = 1;
  for (const std::string& piece : *kept_) {
    ZSTD_inBuffer from{piece.data(), piece.size(), 0};
    while (from.pos < from.size) {
      left = ZSTD_decompressStream(dctx.get(), &to, &from);
      // The output has room for exactly size_ bytes, so once it is full with input left and the
      // frame unfinished, decoding stops here.
      if (ZSTD_isError(left) || (to.pos == to.size && from.pos < from.size && left != 0)) {
        damaged();
      }
    }
  }
  if (left != 0 || to.pos != size_) damaged();
}

EntryText::Reader::Reader(const EntryText& text)
    : kept_(text.kept_), size_(text.size_), compressed_(text.compressed_) {}

EntryText::Reader::~Reader() {
  ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(context_));
}

bool EntryText::Reader::next(std::string& out, std::size_t most) {
  if (!kept_ || given_ == size_) return false;
  // With zero, given_ would stand still and a caller looping until false would never end.
  most = std::max<std::size_t>(most, 1);
  if (!compressed_) {
    while (piece_ < kept_->size() && inPiece_ == (*kept_)[piece_].size()) {
      ++piece_;
      inPiece_ = 0;
    }
    if (piece_ == kept_->size()) damaged();
    const std::string& piece = (*kept_)[piece_];
    const std::size_t n = std::min(most, piece.size() - inPiece_);
    out.append(piece, inPiece_, n);
    inPiece_ += n;
    given_ += n;
    // The call that returns false may still have appended text: 150 KiB kept plain, read 64 KiB at
    // a time, comes as 64, 64 and 22 KiB, the last with false.
    return given_ < size_;
  }
  if (!context_) {
    context_ = ZSTD_createDCtx();
    if (!context_) throw std::bad_alloc();
  }
  const std::size_t want = std::min(most, size_ - given_);
  const std::size_t at = out.size();
  out.resize(at + want);
  ZSTD_outBuffer to{out.data() + at, want, 0};
  while (to.pos < to.size) {
    // Past the last piece, what the decompressor still holds comes out with no input.
    const bool past = piece_ == kept_->size();
    ZSTD_inBuffer from{nullptr, 0, 0};
    if (!past) from = {(*kept_)[piece_].data(), (*kept_)[piece_].size(), inPiece_};
    const std::size_t before = to.pos;
    const std::size_t left = ZSTD_decompressStream(static_cast<ZSTD_DCtx*>(context_), &to, &from);
    // With no input left, a call that adds no output never will, so a frame cut short ends here
    // rather than looping.
    if (ZSTD_isError(left) || (past && to.pos == before)) damaged();
    if (past) continue;
    inPiece_ = from.pos;
    if (inPiece_ == from.size) {
      ++piece_;
      inPiece_ = 0;
    }
  }
  given_ += want;
  return given_ < size_;
}

EntryText::Writer::Writer() = default;

EntryText::Writer::~Writer() {
  ZSTD_freeCCtx(context(context_));
}

records::JsonWriter::Sink EntryText::Writer::sink() {
  return [this](std::string_view text) { take(text); };
}

void EntryText::Writer::take(std::string_view text) {
  size_ += text.size();
  // A total of exactly 262144 bytes stays plain; one more starts the compressor, and from then on
  // even short texts go to it.
  if (!context_ && plain_.size() + text.size() <= kLongText) {
    plain_ += text;
    return;
  }
  if (!context_) {
    context_ = ZSTD_createCCtx();
    if (!context_) throw std::bad_alloc();
    ZSTD_CCtx_setParameter(context(context_), ZSTD_c_compressionLevel, kLevel);
    // What was held goes in before the new text, which keeps the order.
    compress(std::exchange(plain_, {}), false);
  }
  compress(text, false);
}

void EntryText::Writer::compress(std::string_view text, bool end) {
  ZSTD_inBuffer in{text.data(), text.size(), 0};
  for (;;) {
    // A piece is kept once full, so that nothing is copied as the text grows.
    if (packed_.empty() || packed_.back().size() == packed_.back().capacity()) {
      packed_.emplace_back();
      packed_.back().reserve(ZSTD_CStreamOutSize());
    }
    std::string& piece = packed_.back();
    const std::size_t at = piece.size();
    // Growing to the capacity already reserved does not reallocate; the piece is cut back below to
    // what zstd wrote.
    piece.resize(piece.capacity());
    ZSTD_outBuffer out{piece.data() + at, piece.size() - at, 0};
    const std::size_t left =
        ZSTD_compressStream2(context(context_), &out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
    piece.resize(at + out.pos);
    if (ZSTD_isError(left)) throw std::runtime_error(ZSTD_getErrorName(left));
    // Ending is done once zstd has nothing left to flush; otherwise it is enough that all input
    // was taken, though output may still sit in the context until finish().
    if (end ? left == 0 : in.pos == in.size) return;
  }
}

EntryText EntryText::Writer::finish() {
  EntryText text;
  text.size_ = size_;
  if (!context_) {
    text.kept_ = std::make_shared<const std::vector<std::string>>(1, std::move(plain_));
    return text;
  }
  compress({}, true);
  // Earlier pieces were filled before the next was opened, so only the last can have much room to
  // give back.
  packed_.back().shrink_to_fit();
  text.kept_ = std::make_shared<const std::vector<std::string>>(std::move(packed_));
  text.compressed_ = true;
  return text;
}

}  // namespace orvane::live
