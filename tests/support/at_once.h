// Runs pieces of work in child processes that start together, for saves that
// several copies of a program make at the same moment.
#pragma once
#include <functional>

// Forks count children; all wait until every one exists, then child i runs
// work(i) and ends. True when every child ended normally with code 0.
bool RunAtOnce(int count, const std::function<void(int)>& work);
