/*
 * Gives each action its own array of arguments, one entry longer than argc. The extra entry starts
 * as an empty Str, and arg returns it for an index out of range. The display pointer is only
 * copied, and the destructor frees just the array.
 */
#include "tez/disp/Action.h"

#include "tez/base/NewArray.h"

namespace {

Str* copyArguments(const Str* argv, int argc)
{
    Str* copy = newArrayOrDie<Str>(static_cast<size_t>(argc) + 1);
    for (int i = 0; i < argc; ++i)
        copy[i] = argv[i];
    return copy;
}

} // namespace

// The copy is sized by the member argc, so argc must be declared before argv in the class.
Action::Action(Display* d, const char* i, int k, const char* v, const Str* args, int n, int o)
    : display(d), id(i), kind(static_cast<unsigned char>(k)), value(v), argc(args && n > 0 ? n : 0),
      argv(copyArguments(args, argc)), origin(static_cast<unsigned char>(o))
{
}

Action::Action(const Action& other)
    : display(other.display), id(other.id), kind(other.kind), value(other.value), argc(other.argc),
      argv(copyArguments(other.argv, other.argc)), origin(other.origin)
{
}

Action& Action::operator=(const Action& other)
{
    if (this == &other)
        return *this;
    Str* copy = copyArguments(other.argv, other.argc);
    delete[] argv;
    argv = copy;
    argc = other.argc;
    display = other.display;
    id = other.id;
    kind = other.kind;
    value = other.value;
    origin = other.origin;
    return *this;
}

Action::~Action() { delete[] argv; }

Str& Action::arg(int i)
{
    // The casts let one comparison cover both ends: -1 becomes a huge unsigned number and selects
    // argv[argc].
    return static_cast<unsigned>(i) < static_cast<unsigned>(argc) ? argv[i] : argv[argc];
}

const Str& Action::arg(int i) const
{
    return static_cast<unsigned>(i) < static_cast<unsigned>(argc) ? argv[i] : argv[argc];
}
