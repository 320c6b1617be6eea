#pragma once
// Pins of one gate that share a name get their numbers appended: each pin in turn is compared with
// every pin of the gate in order, and both of an equal pair take the suffix "_<number>" (then
// "_2", "_3", ... while another pin of the gate carries that name), the new name being the one
// compared further. The result is that of this pairwise walk exactly; it is found through an index
// of names, so a gate of 100 000 pins named alike costs n log n, not n².

#include <span>
#include <string>
#include <vector>

namespace lorventa {

// names[i] belongs to the pin numbered numbers[i]; returns whether any name changed.
bool SuffixEqualPinNames(std::vector<std::string>& names, std::span<const int> numbers);

}  // namespace lorventa
