// Read before every source of the freestanding program (-include). All its
// symbols are its own and none can be interposed, so the compiler may reach
// each directly, PC-relative, even where it sees only a declaration: no GOT
// entry, hence no relocation for a loader that isn't there to apply.
#pragma GCC visibility push(hidden)
