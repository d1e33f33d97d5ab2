#pragma once
// The parameter files the engine parses (the UNIFAC tables) come through a
// reader the program installs: the program looks a file up and reads it, the
// engine only names it and parses the lines. An empty reader finds no file.
#include <functional>
#include <string>
#include <vector>

namespace thermo {

struct ParameterFileReader {
    // The lines of the file Name in Folder, each without its line end; false
    // when there is none or it cannot be read.
    std::function<bool(const std::string& Folder, const std::string& Name,
                       std::vector<std::string>& Lines)>
        Read;
    // Whether the file Name is in Folder.
    std::function<bool(const std::string& Folder, const std::string& Name)> Exists;

    bool ReadLines(const std::string& Folder, const std::string& Name,
                   std::vector<std::string>& Lines) const {
        return !Name.empty() && Read && Read(Folder, Name, Lines);
    }
    bool Has(const std::string& Folder, const std::string& Name) const {
        return !Name.empty() && Exists && Exists(Folder, Name);
    }
};

}  // namespace thermo
