// The numbered texts of the print kernel: prompts (1 to 6), command texts
// (0 to 32) and error texts (6 to 12). The built-in Russian tables serve
// until a language file replaces them through LoadCommandTexts; a number
// outside a table gives the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::druvok {

constexpr int32_t FirstPrompt = 1, LastPrompt = 6;
constexpr int32_t FirstCommandText = 0, LastCommandText = 32;
constexpr int32_t FirstErrorText = 6, LastErrorText = 12;

std::string GetPromptText(int32_t n);
std::string GetCommandText(int32_t n);
std::string GetErrorText(int32_t n);

// Replaces the tables (each list in number order from the table's first
// number); an empty list keeps that table. ResetCommandTexts restores the
// built-in texts.
void LoadCommandTexts(const std::vector<std::string>& prompts, const std::vector<std::string>& commands,
                      const std::vector<std::string>& errors);
void ResetCommandTexts();

} // namespace orv::druvok
