#pragma once
// Checks of the loaded tables beyond field types: the shapes the rules index into without looking
// (a difficulty table of 30 steps, attribute rows of two numbers, colours of three components).
// validate-data runs the loader and then these checks.
#include <vector>

#include "data/config.h"
#include "data/config_loader.h"

// Appends one problem per structural fault, naming the table file, record and field.
void checkStructure(const ConfigTables& tables, std::vector<DataProblem>& problems);

// The content checks, run after checkStructure: every id a record names exists and is of the kind
// its reader expects (a passive where passives are read, an active skill in a skill list), every
// text a rule or a record shows exists in all four languages with only the placeholders its rule
// fills, and the constraints the rules rely on hold (pool sizes, the event-pool share, tutorial
// steps that can be left, family ids with the level in the last digit, ...). One problem per fault.
void checkContent(const ConfigTables& tables, std::vector<DataProblem>& problems);

// checkStructure followed by checkContent: what validate-data and start-up run.
std::vector<DataProblem> validateTables(const ConfigTables& tables);
