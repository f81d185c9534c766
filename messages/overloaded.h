// One call for each kind of a variant, for std::visit: a kind without its
// call does not compile, so that a new kind cannot go without words.
#pragma once

namespace tarvik {

template <class... Calls>
struct Overloaded : Calls... {
    using Calls::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Calls>
Overloaded(Calls...) -> Overloaded<Calls...>;

}  // namespace tarvik
