#pragma once
// The stores the benchmarks read: one generated store per size, made on first use in a temporary
// folder and removed when the program ends. With ORVANE_BENCH_STORES set to a folder, the stores
// are kept there and reused by later runs.
#include <cstddef>

#include "store/app_group.hpp"

namespace orvane::bench {

// The app group of a generated store with `count` files per record directory.
const store::AppGroup& benchStore(std::size_t count);

}  // namespace orvane::bench
