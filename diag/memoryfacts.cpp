// Memory and processors.
// untranslated file: the diagnostics report is read by the maintainers.
#include "diagfacts.h"

#include <QSysInfo>

namespace {

// Joins product name, kernel type and version, and processor architecture into one line, such as
// name, kernel linux 6.1.0 (x86_64).
QString operatingSystem() {
    return QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral(" (") +
           QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
}

} // namespace

// Probed once on the first call and kept for the life of the program; later calls return the same
// counts.
const TProcessorCounts& ProcessorCounts() {
    static const TProcessorCounts counts = DiagProbes::CountProcessors();
    return counts;
}

void GatherSystemFacts(TDiagFacts& f) {
    f.SystemVersion = operatingSystem();
    f.SystemName = DiagProbes::SystemName();
    // Pointer width of this build: 32 or 64.
    f.ProgramBits = int(sizeof(void*) * 8);
    // 64 whenever the running architecture's name contains 64, as x86_64 or arm64; any other name
    // counts as 32.
    f.SystemBits = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? 64 : 32;
    f.WineVersion = DiagProbes::CompatibilityLayerVersion();
    const TMemoryFacts memory = DiagProbes::Memory();
    f.TotalPhysMB = memory.TotalPhysMB;
    f.AvailPhysMB = memory.AvailPhysMB;
    f.TotalVirtualMB = memory.TotalVirtualMB;
    f.AvailVirtualMB = memory.AvailVirtualMB;
    f.WorkingSetMB = memory.WorkingSetMB;
    f.HeapUsedKB = memory.HeapUsedKB;
    f.HeapUnusedKB = memory.HeapUnusedKB;
    f.Processor = DiagProbes::Processor();
    const TProcessorCounts& counts = ProcessorCounts();
    f.Sockets = counts.Sockets;
    f.Cores = counts.Cores;
    f.LogicalCpus = counts.LogicalCpus;
}
