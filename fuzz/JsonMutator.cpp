/*
 * Turns one fuzz input into another by parsing it, changing a few places in the tree and writing
 * the text back over the caller's buffer. MutateJson gives each attempt a fresh copy of the parsed
 * root and each change a new Mutation, which first walks the tree to list its nodes, texts and
 * keys; Apply then picks one node and one of nine kinds of change. About one input in eight, input
 * that does not parse and results that stay too long go to LLVMFuzzerMutate instead.
 */
#include "JsonMutator.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

namespace {

using Json = nlohmann::ordered_json;

// Numbers that have broken games before: sizes and counts at the edges of their types, and
// floats past what the world can hold.
const double kEdgeNumbers[] = {0,
                               -1,
                               1,
                               2,
                               3,
                               99,
                               255,
                               256,
                               65535,
                               2147483647,
                               -2147483648.0,
                               4294967296.0,
                               1e6,
                               1000001,
                               -1e6,
                               1e30,
                               1e39,
                               -1e39,
                               1e308,
                               0.5,
                               -0.0001,
                               1e-30,
                               0.02,
                               360};

// The pointers hold only while the tree keeps its shape: ordered_json stores an object's members
// in a vector, so an insert or erase can move the siblings. key is set for members of an object,
// index for elements of an array.
struct Site {
  Json* node;
  Json* parent;  // null for the root
  std::string key;
  size_t index;
};

class Mutation {
 public:
  Mutation(Json& root, unsigned seed) : root_(root), random_(seed) { Collect(); }

  // Call it once per Mutation, since the change can leave the other sites dangling. Some picks
  // change nothing, such as removing the root, which has no parent.
  void Apply() {
    if (sites_.empty()) return;
    Site& site = sites_[Pick(sites_.size())];
    Json& node = *site.node;
    switch (Pick(9)) {
      // Whole values below 9e18 fit int64_t, so they are stored as integers half of the time: 255
      // comes out as 255 or as 255.0, while 1e30 stays a float.
      case 0: {  // an edge number, whole or not
        const double value = kEdgeNumbers[Pick(std::size(kEdgeNumbers))];
        if (value == std::floor(value) && std::abs(value) < 9e18 && Pick(2))
          node = static_cast<int64_t>(value);
        else
          node = value;
        break;
      }
      // A float such as 1.5 becomes 3 or -0.75; a node that is no number becomes an integer from 0
      // to 7.
      case 1:  // a nearby number
        if (node.is_number_integer())
          node = node.get<int64_t>() + static_cast<int64_t>(Pick(5)) - 2;
        else if (node.is_number())
          node = node.get<double>() * (Pick(2) ? 2.0 : -0.5);
        else
          node = static_cast<int64_t>(Pick(8));
        break;
      case 2:  // another type
        switch (Pick(6)) {
          case 0:
            node = nullptr;
            break;
          case 1:
            node = Pick(2) == 1;
            break;
          case 2:
            node = "";
            break;
          case 3:
            node = Json::array();
            break;
          case 4:
            node = Json::object();
            break;
          default:
            node = Json::array({node});
            break;
        }
        break;
      case 3:  // another text of the file: paths, names, "@Template"s
        if (!texts_.empty()) node = texts_[Pick(texts_.size())];
        break;
      case 4:  // a text mutated byte by byte
        if (node.is_string()) {
          std::string text = node.get<std::string>();
          // The 16 spare bytes let the text grow. The mutator is given the old length and the new
          // limit, and the length it returns cuts the string to size.
          const size_t room = text.size() + 16;
          text.resize(room);
          text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), room - 16, room));
          node = text;
        }
        break;
      case 5:  // away with it
        if (site.parent && site.parent->is_object())
          site.parent->erase(site.key);
        else if (site.parent && site.parent->is_array())
          site.parent->erase(site.index);
        break;
      case 6:  // one more of it
        if (site.parent && site.parent->is_array()) {
          const Json copy = node;
          site.parent->insert(site.parent->begin() + static_cast<std::ptrdiff_t>(site.index), copy);
        } else if (node.is_array() && !node.empty()) {
          const Json copy = node[Pick(node.size())];
          node.push_back(copy);
        }
        break;
      case 7: {  // a copy of another subtree in its place
        // The picked subtree may contain this node or lie inside it, so it is detached first: in
        // [1,[2]], replacing the inner array by the root gives [1,[1,[2]]].
        const Json copy = *sites_[Pick(sites_.size())].node;
        node = copy;
        break;
      }
      // A key the object already has gets its value replaced; a new one is appended, which may
      // move node, so the value is copied beforehand.
      default:  // a key of the file, with this value
        if (site.parent && site.parent->is_object() && !keys_.empty()) {
          const Json value = node;
          (*site.parent)[keys_[Pick(keys_.size())]] = value;
        }
        break;
    }
  }

 private:
  // A number from 0 to n - 1. An empty range gives 0 instead of dividing by zero, so callers check
  // that a list has entries before indexing it.
  size_t Pick(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

  void Collect() {
    // An explicit stack makes deep nesting cost heap rather than call stack. Nodes beyond the
    // 100000 limit are not listed and cannot be picked.
    std::vector<Site> stack{{&root_, nullptr, {}, 0}};
    while (!stack.empty() && sites_.size() < 100000) {
      Site site = stack.back();
      stack.pop_back();
      sites_.push_back(site);
      Json& node = *site.node;
      if (node.is_string()) texts_.push_back(node.get<std::string>());
      if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
          keys_.push_back(it.key());
          stack.push_back({&it.value(), &node, it.key(), 0});
        }
      } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) stack.push_back({&node[i], &node, {}, i});
      }
    }
  }

  Json& root_;
  std::minstd_rand random_;
  std::vector<Site> sites_;
  std::vector<std::string> texts_, keys_;
};

}  // namespace

size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand random(seed);
  if (random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  Json root = Json::parse(data, data + size, nullptr, false);
  if (root.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  // Each attempt restarts from root, because a copied subtree can push the text past maxSize. data
  // is written only on success, so the fallback below still mutates the original input.
  for (int attempt = 0; attempt < 4; ++attempt) {
    Json mutated = root;
    const int changes = 1 + static_cast<int>(random() % 3);
    // The new Mutation walks the tree again, so a later change never follows a pointer that an
    // earlier one invalidated.
    for (int i = 0; i < changes; ++i) Mutation(mutated, static_cast<unsigned>(random())).Apply();
    // Byte-mutated texts may not be valid UTF-8, on which a strict dump would throw. An infinity,
    // such as 1e308 doubled, is written as null.
    const std::string text =
        mutated.dump(random() % 2 ? -1 : 1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= maxSize) {
      std::memcpy(data, text.data(), text.size());
      return text.size();
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace fuzz
