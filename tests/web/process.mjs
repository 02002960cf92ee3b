// The browsers' processes, ended alike by every driver.

// Ends a browser's process: asks it to close, kills it when it has not within 5 s.
export async function endProcess(child, ask) {
  const exited = new Promise((resolve) => child.once('exit', resolve));
  ask();
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
}
