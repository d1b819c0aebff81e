// What the frequency graph reads of the run's measurements, from the module's graph functions
// (src/web/graph_exports.cpp). Every value comes from the core; a value it does not have is null.

const orNull = (value) => (Number.isNaN(value) ? null : value);

export class GraphData {
  constructor(engine) {
    this.engine = engine;
    this.x = engine.x;
  }

  rowsAt(at, count, width) {
    return new Float64Array(this.x.memory.buffer, at, count * width);
  }

  // Where the run stands now.
  summary() {
    const v = this.rowsAt(this.x.sonicle2_graph_summary(this.engine.session), 1, 8);
    return {
      runNumber: v[0],
      latestTime: v[1],
      latestEndedRun: v[2] !== 0,
      emittedInF0: v[3],
      firstArrivalTime: orNull(v[4]),
      recordCount: v[5],
      formulaStepCount: v[6],
      settingsStepCount: v[7],
    };
  }

  // The records from index `from` to `to`: { received, time, measuredInF0, meanInF0 }.
  records(from, to) {
    if (to <= from) return [];
    const v = this.rowsAt(this.x.sonicle2_graph_records(this.engine.session, from, to - from), to - from, 4);
    const out = [];
    for (let i = 0; i < v.length; i += 4)
      out.push({ received: v[i] === 1, time: v[i + 1], measuredInF0: orNull(v[i + 2]), meanInF0: orNull(v[i + 3]) });
    return out;
  }

  // The formula's steps from index `from` to `to`: { time, valueInF0 }.
  formulaSteps(from, to) {
    if (to <= from) return [];
    const v = this.rowsAt(this.x.sonicle2_graph_formula_steps(this.engine.session, from, to - from), to - from, 2);
    const out = [];
    for (let i = 0; i < v.length; i += 2) out.push({ time: v[i], valueInF0: v[i + 1] });
    return out;
  }

  // The settings' steps from index `from` to `to`: { time, sourceVelocityInC,
  // receiverVelocityInC, emittedInF0 }.
  settingsSteps(from, to) {
    if (to <= from) return [];
    const v = this.rowsAt(this.x.sonicle2_graph_settings_steps(this.engine.session, from, to - from), to - from, 4);
    const out = [];
    for (let i = 0; i < v.length; i += 4)
      out.push({ time: v[i], sourceVelocityInC: v[i + 1], receiverVelocityInC: v[i + 2], emittedInF0: v[i + 3] });
    return out;
  }
}
