#pragma once
// Checks of the loaded tables beyond field types: the shapes the rules index into without looking
// (a difficulty table of 30 steps, attribute rows of two numbers, colours of three components).
// validate-data runs the loader and then these checks.
#include <vector>

#include "data/config.h"
#include "data/config_loader.h"

// Appends one problem per structural fault, naming the table file, record and field.
void checkStructure(const ConfigTables& tables, std::vector<DataProblem>& problems);
