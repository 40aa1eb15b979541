// The benchmark's hooks, run before the page's own scripts (never shipped in the page): each game
// frame's own work, its animation-frame callback from start to end, when it ended, and the heap.
(function () {
  const requestFrame = window.requestAnimationFrame.bind(window);
  const bench = { work: [], ends: [], heapBytes: 0, firstFrameMs: null, canvas: null };
  window.shadowstepBench = bench;
  let frame = 0;
  window.shadowstepOnFrame = (n, heapBytes) => {
    frame = n;
    bench.heapBytes = heapBytes;
    if (n === 1) bench.firstFrameMs = performance.now();
    const canvas = document.getElementById('canvas');
    bench.canvas = [canvas.width, canvas.height];
  };
  // Callbacks that ran no game frame (other users of animation frames) are left out.
  window.requestAnimationFrame = (callback) =>
    requestFrame((time) => {
      const before = frame;
      const start = performance.now();
      callback(time);
      if (frame === before) return;
      const end = performance.now();
      bench.work.push(end - start);
      bench.ends.push(end);
    });
})();
