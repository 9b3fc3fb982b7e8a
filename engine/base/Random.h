#pragma once
// The platform random source: every shuffle, draw and computer choice goes
// through arc4random(). By default it is the system's strong source; tests and
// the scripted runner replace it with a seeded generator or queue exact values.
#include <cstdint>
#include <vector>

namespace eng {

// A uniform 32-bit unsigned random number. Queued values come first, in order.
uint32_t arc4random();

namespace random {
void useSystemSource();          // the default: the operating system's generator
void seed(uint64_t seed);        // a deterministic generator from now on
void queue(const std::vector<uint32_t>& values);  // served before the generator
std::size_t queuedCount();
void clearQueue();
}  // namespace random

}  // namespace eng
