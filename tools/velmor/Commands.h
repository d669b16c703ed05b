#pragma once

#include "Arguments.h"

// Each subcommand of the velmor tool; returns the exit status. Bad input throws ToolError.
int runRender (Arguments& args);
int runShow (Arguments& args);
int runScreenshot (Arguments& args);
int runPresets (Arguments& args);
int runImportSyx (Arguments& args);
int runSyxTones (Arguments& args);
int runAudit (Arguments& args);
