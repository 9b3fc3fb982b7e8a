#pragma once
// A disk that misbehaves on demand, under SQLite: while installed, every file SQLite
// opens goes through a thin layer over the real one that can act as a full disk (no
// write, no growth, no shared memory) or as a read-only disk (files open for reading
// only, none is created).
namespace faultydisk {

enum class Fault { none, full, readOnly };

// Installs the layer as SQLite's default; the fault applies from the next call on.
void install();
void setFault(Fault fault);
// Puts the real disk back as the default.
void uninstall();

}  // namespace faultydisk
