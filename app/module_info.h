// velkaris --module-info: the module contract, as the desktop reads it.
#pragma once

int PrintModuleInfo();
