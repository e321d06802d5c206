#pragma once
// What several benchmarks share: the dense text PDF they convert and the median of timed runs.

#include <functional>
#include <string>

// A page of dense body text in a kerned TJ form, as word processors write it.
std::string TextPage(int page);
// Writes FOLDER/text-PAGES.pdf of such pages and returns its path.
std::string WriteTextPdf(const std::string &folder, int pages);
// The median of `runs` timings of `work`, in seconds.
double MedianSeconds(int runs, const std::function<void()> &work);
