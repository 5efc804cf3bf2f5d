/*
 * Keeps one process-wide flag, false until SetDevelopmentRun changes it.
 */
#include "platform/engine/development_run.h"

namespace ks
{

namespace
{
bool developmentRun = false;
}

bool IsDevelopmentRun()
{
    return developmentRun;
}

void SetDevelopmentRun(bool value)
{
    developmentRun = value;
}

}  // namespace ks
